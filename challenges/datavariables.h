#pragma once
// The server's variables as the login stored them: the VARIABLES line is
// written to data.ini in the program folder, section [Variables], and read
// back here by key.
#include <QString>

// The value of key in [Variables] of <program folder>/data.ini, as text; ""
// when the file or the key is missing. The file is read at every call, so a
// value the server sends at a later login is seen at once.
QString ReadDataVariable(const QString &key);
