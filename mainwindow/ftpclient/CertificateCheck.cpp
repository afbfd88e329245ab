/*
 * Decides during a TLS handshake whether the server's certificate is accepted, and stores it so
 * that a refusal can be explained. The host and the trusted fingerprint are set by prepare, attach
 * hooks verify into libcurl's SSL context, and OpenSSL then calls verify while it walks the chain.
 * Afterwards seen, fingerprint and problems read the stored result under the same mutex. The check
 * must outlive the handshakes of that context, which holds a bare pointer to it.
 */
#include "CertificateCheck.h"

#include <QStringList>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include <arpa/inet.h>

namespace {

struct X509Deleter
{
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
using X509Handle = std::unique_ptr<X509, X509Deleter>;

// The slot of an SSL context that leads its handshakes' callbacks to the check.
int checkSlot()
{
    // Registered once per process, because attach and the callback must use the same index.
    static const int slot = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return slot;
}

QByteArray derOf(X509 *certificate)
{
    // The first call only measures. The second writes and moves the pointer it is given, so out is
    // a separate variable.
    const int length = i2d_X509(certificate, nullptr);
    if (length <= 0)
        return {};
    QByteArray der(length, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(der.data());
    return i2d_X509(certificate, &out) == length ? der : QByteArray();
}

// A host as a certificate names it: an address without the brackets of an IPv6 URL.
QByteArray bareHost(const QByteArray &host)
{
    // "[::1]" becomes "::1", since inet_pton does not take brackets.
    return host.startsWith('[') && host.endsWith(']') ? host.mid(1, host.size() - 2) : host;
}

bool namesHost(X509 *certificate, const QByteArray &host)
{
    const QByteArray name = bareHost(host);
    unsigned char address[16];
    // A numeric address is matched against the certificate's IP entries, which X509_check_host
    // does not look at.
    if (inet_pton(AF_INET, name.constData(), address) == 1 || inet_pton(AF_INET6, name.constData(), address) == 1)
        return X509_check_ip_asc(certificate, name.constData(), 0) == 1;
    return X509_check_host(certificate, name.constData(), size_t(name.size()), 0, nullptr) == 1;
}

bool isTimeError(int error)
{
    return error == X509_V_ERR_CERT_NOT_YET_VALID || error == X509_V_ERR_CERT_HAS_EXPIRED
        || error == X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD || error == X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD;
}

bool isHostError(int error)
{
    return error == X509_V_ERR_HOSTNAME_MISMATCH || error == X509_V_ERR_IP_ADDRESS_MISMATCH;
}

} // namespace

QString FtpCertificate::FingerprintText(const QByteArray &fingerprint)
{
    QStringList pairs;
    // The cast to quint8 keeps a byte above 7F from turning negative; the bytes 0A and FF give
    // "0A:FF".
    for (const char byte : fingerprint)
        pairs.append(QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper());
    return pairs.join(QLatin1Char(':'));
}

QString FtpCertificate::ProblemText() const
{
    QStringList reasons;
    if (problems & UntrustedIssuer)
        reasons.append(QStringLiteral("issued by an untrusted authority"));
    if (problems & WrongHost)
        reasons.append(QStringLiteral("issued for another host name"));
    if (problems & Expired)
        reasons.append(QStringLiteral("expired"));
    if (problems & NotYetValid)
        reasons.append(QStringLiteral("not yet valid"));
    if (changed)
        reasons.append(QStringLiteral("not the certificate trusted for this server"));
    return reasons.join(QStringLiteral(", "));
}

void CertificateCheck::attach(void *sslContext)
{
    auto *context = static_cast<SSL_CTX *>(sslContext);
    SSL_CTX_set_ex_data(context, checkSlot(), this);
    // libcurl has set the mode; the check only adds itself to it.
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), [](int preverified, X509_STORE_CTX *store) -> int {
        // A C callback cannot capture the check, so it is found from the store by way of the
        // connection and its context. Without one, OpenSSL's own verdict stands.
        auto *connection =
            static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
        auto *check = connection
            ? static_cast<CertificateCheck *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(connection), checkSlot()))
            : nullptr;
        return check ? check->verify(preverified, store) : preverified;
    });
}

void CertificateCheck::prepare(const QByteArray &host, const QByteArray &trusted)
{
    const std::lock_guard lock(m_mutex);
    m_host = host;
    m_trusted = trusted;
    // Forgets the previous result, or an old failure would be reported for the new connection.
    m_der.clear();
    m_fingerprint.clear();
    m_firstError = 0;
    m_failed = false;
}

bool CertificateCheck::seen() const
{
    const std::lock_guard lock(m_mutex);
    return !m_der.isEmpty();
}

QByteArray CertificateCheck::fingerprint() const
{
    const std::lock_guard lock(m_mutex);
    return m_fingerprint;
}

int CertificateCheck::problems() const
{
    const std::lock_guard lock(m_mutex);
    if (m_der.isEmpty())
        return 0;
    // Worked out even when the handshake passed, so a trusted certificate past its date still
    // reports Expired. If an issuer's certificate has expired but the leaf is in date, nothing is
    // found here and the fallback below blames the issuer.
    int found = Problems(m_der, m_host, m_firstError);
    // A trusted certificate's host name is checked here; a mismatch found
    // here is the reason of the refusal.
    if (m_failed && found == 0)
        found = FtpCertificate::UntrustedIssuer;
    return found;
}

int CertificateCheck::verify(int preverified, void *storeContext)
{
    auto *store = static_cast<X509_STORE_CTX *>(storeContext);
    X509 *leaf = X509_STORE_CTX_get0_cert(store);
    const std::lock_guard lock(m_mutex);
    // Once a failure is recorded the stored certificate is no longer replaced, so it stays the one
    // m_firstError belongs to.
    if (leaf != nullptr && (m_der.isEmpty() || m_failed == false)) {
        // The handshake that fails (or the last one) is the one reported.
        const QByteArray der = derOf(leaf);
        if (der != m_der) {
            m_der = der;
            m_fingerprint = Fingerprint(der);
        }
    }
    // Empty values never match, so a digest that could not be made does not count as trusted.
    const bool trusted = !m_trusted.isEmpty() && !m_fingerprint.isEmpty() && m_fingerprint == m_trusted;
    // The match overrides whatever OpenSSL found, such as an unknown issuer or a passed date.
    if (trusted) {
        // libcurl reads the handshake's verdict again afterwards.
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    if (!preverified) {
        if (!m_failed)
            m_firstError = X509_STORE_CTX_get_error(store);
        m_failed = true;
        return 0;
    }
    // With a trusted certificate libcurl leaves the host name to the check.
    if (!m_trusted.isEmpty() && X509_STORE_CTX_get_error_depth(store) == 0 && leaf != nullptr
        && !namesHost(leaf, m_host)) {
        // Only the leaf, at depth 0, has to name the host; the issuers above it name themselves.
        if (!m_failed)
            m_firstError = X509_V_ERR_HOSTNAME_MISMATCH;
        m_failed = true;
        return 0;
    }
    return 1;
}

int CertificateCheck::Problems(const QByteArray &der, const QByteArray &host, int verifyError)
{
    const auto *in = reinterpret_cast<const unsigned char *>(der.constData());
    X509Handle certificate(d2i_X509(nullptr, &in, der.size()));
    if (!certificate)
        return FtpCertificate::UntrustedIssuer;
    int problems = 0;
    // Dates and host name are tested below on the certificate itself, so their errors must not
    // blame the issuer too: an expired certificate from a known authority gives Expired alone.
    if (verifyError != 0 && !isTimeError(verifyError) && !isHostError(verifyError))
        problems |= FtpCertificate::UntrustedIssuer;
    // X509_cmp_current_time returns 0 for a date it cannot read, which sets neither of the two
    // date flags.
    if (X509_cmp_current_time(X509_get0_notAfter(certificate.get())) < 0)
        problems |= FtpCertificate::Expired;
    if (X509_cmp_current_time(X509_get0_notBefore(certificate.get())) > 0)
        problems |= FtpCertificate::NotYetValid;
    if (!namesHost(certificate.get(), host))
        problems |= FtpCertificate::WrongHost;
    return problems;
}

QByteArray CertificateCheck::Fingerprint(const QByteArray &der)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(der.constData(), size_t(der.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    // SHA-256 gives 32 raw bytes, and verify compares them as they are, so the trusted fingerprint
    // given to prepare must have this form and not the text form.
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}
