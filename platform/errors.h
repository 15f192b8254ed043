#pragma once
// The one error type the stand-ins throw where the old platform raised a
// run-time error (a picture that fails to load, a file that cannot be opened
// or written, a folder that cannot be made, a socket operation refused).
// Procedures that trap errors with a code catch it and report it.
#include <QString>
#include <stdexcept>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error numbers the stand-ins use, with the values the old platform used.
namespace err {
constexpr int FileNotFound = 53;
constexpr int PathNotFound = 76;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int InvalidPicture = 481;
constexpr int AddressInUse = 10048;
constexpr int ConnectionRefused = 10061;
constexpr int TimedOut = 10060;
constexpr int HostNotFound = 11001;
constexpr int InvalidOperation = 40020;   // socket call in the wrong state
constexpr int InetTimeout = 35761;        // HTTP request timed out
constexpr int InetCannotConnect = 35764;  // HTTP request failed
}  // namespace err

}  // namespace platform
