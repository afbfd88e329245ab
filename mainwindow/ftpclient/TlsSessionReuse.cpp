#include "TlsSessionReuse.h"

#include <openssl/ssl.h>

namespace TlsSessionReuse {

void keepControlSession(void *sslContext)
{
    // libcurl sets the session to offer on the connection itself, which
    // needs no cache; without one OpenSSL neither marks that session spent
    // nor passes the connection's own tickets on to libcurl.
    SSL_CTX_set_session_cache_mode(static_cast<SSL_CTX *>(sslContext), SSL_SESS_CACHE_OFF);
}

} // namespace TlsSessionReuse
