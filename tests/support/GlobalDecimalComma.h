#pragma once

// Installs, for its lifetime, a C++ global locale whose numbers use a decimal
// comma, as something in a host process may do with std::locale::global. It
// needs no system locale: only the numeric punctuation facet changes, and the
// C library's own locale is left alone.

#include <locale>

namespace varntest
{

class GlobalDecimalComma
{
public:
    GlobalDecimalComma() : previous (std::locale::global (std::locale (std::locale::classic(), new CommaPunctuation))) {}
    ~GlobalDecimalComma() { std::locale::global (previous); }

    GlobalDecimalComma (const GlobalDecimalComma&) = delete;
    GlobalDecimalComma& operator= (const GlobalDecimalComma&) = delete;

private:
    // Owned by the locale it is installed in, as std::locale requires.
    struct CommaPunctuation : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
    };

    std::locale previous;
};

} // namespace varntest
