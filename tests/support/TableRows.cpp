/*
 * Builds a row's name in one pass.
 */
#include "TableRows.h"

#include <cctype>

std::string tableRowName(std::size_t index, std::string_view text)
{
    // The digits keep name.back() valid: index 3 with "/a b/" gives "3_a_b", and an empty text
    // gives "3".
    std::string name = std::to_string(index) + '_';
    for (const char c : text) {
        const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letterOrDigit)
            name += c;
        else if (name.back() != '_')
            name += '_';
    }
    if (name.back() == '_')
        name.pop_back();
    return name;
}
