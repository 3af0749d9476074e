#pragma once

#include <QString>

#include <tuple>

namespace AppInit {

// The program's own version, as the build names it.
struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;

    // "major.minor.revision", plain decimal numbers.
    QString Text() const;

    friend auto operator<=>(const ProgramVersion& a, const ProgramVersion& b)
    {
        return std::tie(a.major, a.minor, a.revision) <=> std::tie(b.major, b.minor, b.revision);
    }
    friend bool operator==(const ProgramVersion&, const ProgramVersion&) = default;
};

// The version of this build (the project version of its CMake files).
ProgramVersion OwnVersion();

} // namespace AppInit
