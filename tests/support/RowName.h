#pragma once

// Names a parameterised test by its row's `name` field, so that a failure
// says which row broke. A test file that wants its rows printed by name as
// well brings the stream operator into its own namespace with
// `using varntest::operator<<;`.

#include <cctype>
#include <concepts>
#include <ostream>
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

template <typename Row>
requires requires (const Row& row)
{
    {
        row.name
        } -> std::convertible_to<std::string>;
}
std::ostream& operator<< (std::ostream& out, const Row& row)
{
    return out << row.name;
}

} // namespace varntest
