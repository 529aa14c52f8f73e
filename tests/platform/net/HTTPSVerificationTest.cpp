/*
 * Checks that an HTTPS load fails with ServerCertificateUntrusted when the server presents a
 * self-signed certificate that the system store does not hold. The test writes a new certificate
 * and key into the environment's data root, serves them from an httplib server on its own thread,
 * and connects to it. The handlers leave the outcome in locals, which are judged only after the
 * server thread has been joined.
 */
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <thread>

using namespace platform;

namespace {

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
void writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("prime256v1");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, so expiry is not what gets it refused.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equals subject and the certificate's own key signs it, which makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* out = std::fopen(certPath.c_str(), "wb");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(keyPath.c_str(), "wb");
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST(HTTPSVerification, ACertificateOutsideTheSystemStoreIsRefused) {
    TestEnvironment env;
    std::string cert = (env.dataRoot() / "cert.pem").string(), key = (env.dataRoot() / "key.pem").string();
    writeSelfSigned(cert, key);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    // One request per connection, with time for it to arrive (at 0 the server waits ~10 ms).
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(5);
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // Binding comes before the thread starts, so the port is known when the URL is built.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    std::optional<Error> error;
    bool done = false;
    URLConnection::Handlers handlers;
    // A load that succeeds also ends the wait, but leaves error empty and so fails the assertion
    // below.
    handlers.didFinishLoading = [&](URLConnection&) { done = true; };
    handlers.didFailWithError = [&](URLConnection&, const Error& e) {
        error = e;
        done = true;
    };
    auto connection = URLConnection::start(URLRequest("https://127.0.0.1:" + std::to_string(port) + "/"), handlers);
    EXPECT_TRUE(env.runUntil([&] { return done; }));
    server.stop();
    // The join must precede ASSERT_TRUE, which returns on failure: destroying a joinable
    // std::thread terminates the process.
    thread.join();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, URLError::ServerCertificateUntrusted);
}

} // namespace
