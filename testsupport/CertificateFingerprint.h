#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

// The SHA-256 fingerprint of the certificate in a PEM file, as a user who
// trusts a server's certificate keeps it; empty when the file cannot be read.
inline QByteArray CertificateFingerprint(const QString &pemPath)
{
    QFile pem(pemPath);
    if (!pem.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = pem.readAll();
    const QByteArray begin("-----BEGIN CERTIFICATE-----");
    const qsizetype from = text.indexOf(begin) + begin.size();
    const qsizetype to = text.indexOf("-----END CERTIFICATE-----");
    return QCryptographicHash::hash(QByteArray::fromBase64(text.mid(from, to - from).simplified()),
                                    QCryptographicHash::Sha256);
}
