#!/usr/bin/env bash
# The package's strip: as Debian's own packaging strips a program, without
# its .comment and .note sections (the compiler's and the linker's names).
exec strip --remove-section=.comment --remove-section=.note "$@"
