#pragma once

// Names a parameterised test by its row's `name` field, so that a failure
// says which row broke.

#include <cctype>
#include <string>

namespace varntest
{

struct RowName
{
    template <typename Info>
    std::string operator() (const Info& row) const
    {
        std::string out;
        for (const char ch : row.param.name)
            out += std::isalnum (static_cast<unsigned char> (ch)) ? ch : '_';
        return out;
    }
};

} // namespace varntest
