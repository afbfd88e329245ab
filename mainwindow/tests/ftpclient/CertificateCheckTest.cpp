/*
 * Checks how the faults of a certificate are gathered into flags and how its fingerprint is shown,
 * without using a network. The helper makes real self-signed certificates with OpenSSL, with the
 * names and validity a case needs. A table then pairs each with a host, a verification error and
 * the flags expected.
 */
#include "CertificateCheck.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// A self-signed certificate valid from notBeforeDays to notAfterDays from
// now, naming subjectAltName ("IP:127.0.0.1", "DNS:www.example.it").
QByteArray certificate(const char *subjectAltName, long notBeforeDays, long notAfterDays)
{
    // The smart pointers free the key and the certificate on each way out, the early return
    // included.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> made(X509_new(), &X509_free);
    if (!key || !made)
        return {};
    X509 *x509 = made.get();
    // X.509 counts versions from 0, so 2 stands for version 3, the one that allows extensions such
    // as the alternative names.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // The offset is in seconds from now: -30 days gives -2592000, a start in the past.
    X509_gmtime_adj(X509_getm_notBefore(x509), notBeforeDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(x509), notAfterDays * 86400);
    X509_set_pubkey(x509, key.get());
    X509_NAME *name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Prova"), -1, -1, 0);
    // An issuer equal to the subject, with a signature by its own key, makes the certificate
    // self-signed.
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    if (X509_EXTENSION *names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, subjectAltName)) {
        X509_add_ext(x509, names, -1);
        // X509_add_ext stores a copy, so this one has to be freed here.
        X509_EXTENSION_free(names);
    }
    // Comes after the other fields are set, because the signature covers them.
    X509_sign(x509, key.get(), EVP_sha256());
    // The first call measures and the second writes. The second also moves out past the data, so
    // it gets a pointer of its own.
    const int length = i2d_X509(x509, nullptr);
    QByteArray der(length, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(der.data());
    i2d_X509(x509, &out);
    return der;
}

TEST(CertificateCheckTest, NamesEveryReasonACertificateFails)
{
    using P = FtpCertificate::Problem;
    const struct
    {
        const char *name;
        QByteArray der;
        QByteArray host;
        // Not the sole source of the flags: with 0, a certificate for another address still gives
        // WrongHost, and the row with everything at once passes one error but expects three flags.
        int verifyError;
        int problems;
    } cases[] = {
        {"self-signed for the server", certificate("IP:127.0.0.1", 0, 2), "127.0.0.1",
         X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, P::UntrustedIssuer},
        {"issuer unknown", certificate("DNS:ftp.example.it", 0, 2), "ftp.example.it",
         X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, P::UntrustedIssuer},
        {"expired", certificate("DNS:ftp.example.it", -30, -1), "ftp.example.it", X509_V_ERR_CERT_HAS_EXPIRED,
         P::Expired},
        {"not yet valid", certificate("DNS:ftp.example.it", 1, 30), "ftp.example.it", X509_V_ERR_CERT_NOT_YET_VALID,
         P::NotYetValid},
        {"for another name", certificate("DNS:www.example.it", 0, 2), "ftp.example.it", X509_V_ERR_HOSTNAME_MISMATCH,
         P::WrongHost},
        {"for another address", certificate("IP:10.0.0.1", 0, 2), "127.0.0.1", 0, P::WrongHost},
        {"everything at once", certificate("DNS:www.example.it", -30, -1), "ftp.example.it",
         X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, P::UntrustedIssuer | P::Expired | P::WrongHost},
        {"an IPv6 address in brackets", certificate("IP:::1", 0, 2), "[::1]", 0, 0},
        {"a wildcard name", certificate("DNS:*.example.it", 0, 2), "ftp.example.it", 0, 0},
        {"damaged", "non un certificato", "ftp.example.it", 0, P::UntrustedIssuer},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // Empty bytes mean that the helper could not make the certificate, which would otherwise
        // look like a damaged one.
        ASSERT_FALSE(test.der.isEmpty());
        EXPECT_EQ(CertificateCheck::Problems(test.der, test.host, test.verifyError), test.problems);
    }
}

TEST(CertificateCheckTest, FingerprintsAreSha256ShownInPairs)
{
    EXPECT_EQ(CertificateCheck::Fingerprint("abc").toHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(FtpCertificate::FingerprintText(QByteArray::fromHex("01ab00ff")), "01:AB:00:FF");
    FtpCertificate refused;
    // Flags combine, and the text names both, parted by a comma.
    refused.problems = FtpCertificate::UntrustedIssuer | FtpCertificate::Expired;
    EXPECT_EQ(refused.ProblemText(), "issued by an untrusted authority, expired");
}

} // namespace
