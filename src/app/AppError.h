#pragma once

#include <QString>
#include <stdexcept>

// An error raised to the caller, carrying the description and number that the caller's own
// handler passes to AppInit::LogError. Used only where an operation is defined to hand its
// failure up instead of logging it; it never crosses a Qt event handler.
class AppError : public std::runtime_error
{
public:
    AppError(QString description, int number)
        : std::runtime_error(description.toStdString()), m_description(std::move(description)),
          m_number(number)
    {}

    const QString& description() const { return m_description; }
    int number() const { return m_number; }

private:
    QString m_description;
    int m_number;
};

// The error numbers the program's handlers tell apart.
namespace ErrorNumber {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
} // namespace ErrorNumber

// Booleans as the settings and the window flags store them: -1 for true, 0 for false.
inline constexpr qint16 kTrue = -1;
inline constexpr qint16 kFalse = 0;
