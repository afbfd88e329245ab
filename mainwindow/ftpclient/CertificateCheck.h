#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>

// What the client learnt of a server's certificate that failed the check.
struct FtpCertificate
{
    // Why the certificate could not be verified; several may hold at once.
    enum Problem : int {
        UntrustedIssuer = 1, // no trusted authority vouches for it (self-signed, unknown issuer)
        WrongHost = 2,       // issued for another name than the server's
        Expired = 4,
        NotYetValid = 8,
    };

    QString host;           // the server it was shown by, "host:port", as trust is kept
    QByteArray fingerprint; // SHA-256 of the certificate (32 bytes)
    int problems = 0;
    bool changed = false;   // a different certificate is the one trusted for this host

    // "AB:CD:..." as certificate viewers show a fingerprint.
    static QString FingerprintText(const QByteArray &fingerprint);
    // The problems in English ("issued by an untrusted authority, expired").
    QString ProblemText() const;
};

// A hook in libcurl's OpenSSL handshakes (the control connection's and every
// data connection's) that notes the server's certificate and what is wrong
// with it, and accepts the one certificate the user trusts for the host.
//
// Without a trusted certificate libcurl's own checks decide (authorities,
// dates, host name) and the hook only watches.  With one, a certificate is
// accepted when it is that very certificate (compared by its SHA-256), or
// when it passes every check, host name included, which the hook then makes
// itself: a different certificate that fails a check is refused before
// anything, the password least of all, is sent.
//
// The request's settings are made on the client's thread while no request
// runs; the handshakes run on the worker's thread; what they saw is read on
// the client's thread once the request has ended.
class CertificateCheck
{
public:
    // Hooks the check into the TLS context (OpenSSL's SSL_CTX) of a
    // handshake about to start.  Where libcurl's TLS is not OpenSSL nothing
    // calls it: libcurl's checks alone decide, and nothing is seen.
    void attach(void *sslContext);

    // Before a request: the server's name as the URL gives it and the
    // fingerprint of the certificate trusted for it ("" for none).  Forgets
    // what the last request saw.
    void prepare(const QByteArray &host, const QByteArray &trusted);
    // Whether the hook checks the host name itself (a certificate is trusted).
    bool checksHostName() const { return !m_trusted.isEmpty(); }

    // What the last handshake that failed the check saw (or the last one).
    bool seen() const;
    QByteArray fingerprint() const;
    int problems() const;

    // The problems of a certificate (DER) shown by host, given the first
    // error the verification reported (an OpenSSL X509_V_ERR_..., 0 none).
    static int Problems(const QByteArray &der, const QByteArray &host, int verifyError);
    // The SHA-256 of a certificate (DER).
    static QByteArray Fingerprint(const QByteArray &der);

    // The handshake's side (OpenSSL callbacks).
    int verify(int preverified, void *storeContext);

private:
    mutable std::mutex m_mutex;
    QByteArray m_host;
    QByteArray m_trusted;
    QByteArray m_der;
    QByteArray m_fingerprint;
    int m_firstError = 0;
    bool m_failed = false;
};
