#include "admin/adminwords.h"

#include <vector>

namespace admin {

DispatchWordList Words()
{
    // One row per word, grouped by the file that holds the handler.
    static const std::vector<DispatchEntry> words = {
    };
    return words;
}

}  // namespace admin
