#pragma once

// How FTP data connections resume the control connection's TLS session.
//
// Most FTPS servers (vsftpd's and ProFTPD's defaults) refuse a data
// connection that does not resume the control connection's TLS session
// ("522 SSL connection failed: session reuse required").  libcurl (7.88, on
// OpenSSL) keeps one session for a server and offers it on every later
// connection: under TLS 1.3 the session ticket received last.  Two things
// spoil that ticket for the next data connection:
// - OpenSSL, set to cache client sessions as libcurl sets it, takes a TLS 1.3
//   ticket for single use (as RFC 8446 advises clients) and marks the one a
//   handshake resumed as no longer resumable, while libcurl keeps offering
//   it: the next data connection makes a full handshake and is refused;
// - the tickets a data connection receives after its handshake replace the
//   control connection's in libcurl's store, whenever libcurl happens to
//   read them.
// A part of the files failed that way, at random, on every publish.
//
// Therefore a data connection's handshake keeps its hands off the sessions: its TLS
// context caches nothing, which leaves the control connection's ticket
// resumable and in place.  Every data connection resumes that very ticket,
// as FTPS clients that copy the control connection's session do; a server's
// tickets that hold the session themselves (OpenSSL's default, vsftpd's)
// resume it any number of times.  TLS 1.3 stays: capping FTPS at TLS 1.2
// would also avoid the single-use tickets, but fails on servers whose TLS 1.2
// ciphers OpenSSL 3 no longer offers (vsftpd's default list: no handshake at
// all).
namespace TlsSessionReuse {

// Sets up the TLS context (OpenSSL's SSL_CTX) of a data connection's
// handshake about to start.
void keepControlSession(void *sslContext);

} // namespace TlsSessionReuse
