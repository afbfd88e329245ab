#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A "data:" address, which carries its bytes in itself
// ("data:image/png;base64,..." or its text percent-encoded).
namespace DataAddress {

// The bytes the address carries, or none when it is no "data:" address.
std::optional<QByteArray> bytes(const QString &address);

// The address up to its data ("data:image/png;base64,"), at most its first
// 60 characters: the data tell a reader nothing, and an address without its
// comma is all head.
QString head(const QString &address);

} // namespace DataAddress
