/*
 * Builds a certificate authority in memory and issues server certificates from it, so TLS tests
 * need no stored keys. The constructor makes a self-signed root and keeps it as PEM text; issue()
 * parses that text again for each certificate and signs with the root key. In both, names, key and
 * extensions must be set before X509_sign(), because the signature covers them.
 */
#include "TestTls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace streamwire::test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr newKey() { return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free); }

std::string toPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the text is copied before BIO_free().
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

std::string toPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // Without a cipher the key is written unencrypted, so it can be loaded again with no password.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context tells OpenSSL which certificates a value refers to: "hash" is computed from the
    // public key of cert, which must be set by then. For the root, issuer and cert are the same
    // object.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("bad extension " + value);
    X509_add_ext(cert, ext, -1);
    // X509_add_ext() stored a copy.
    X509_EXTENSION_free(ext);
}

CertPtr makeCertificate(EVP_PKEY* key, const std::string& commonName, long serial) {
    CertPtr cert(X509_new(), X509_free);
    // Versions count from zero, so 2 means X.509 v3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until a day ahead, so slightly differing clocks do no harm.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

KeyPtr readKey(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    KeyPtr key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr), EVP_PKEY_free);
    BIO_free(bio);
    return key;
}

CertPtr readCert(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    CertPtr cert(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr), X509_free);
    BIO_free(bio);
    return cert;
}

} // namespace

TestAuthority::TestAuthority() {
    KeyPtr key = newKey();
    CertPtr cert = makeCertificate(key.get(), "Loopback Test Authority", 1);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    // Verifiers accept this certificate as an issuer only if it is marked as a CA and may sign
    // certificates.
    addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    X509_sign(cert.get(), key.get(), EVP_sha256());
    ca_ = {toPem(cert.get()), toPem(key.get())};
}

TestCertificate TestAuthority::issue(const std::vector<std::string>& dnsNames,
                                     const std::vector<std::string>& ipAddresses) const {
    KeyPtr caKey = readKey(ca_.keyPem);
    CertPtr caCert = readCert(ca_.certificatePem);
    KeyPtr key = newKey();
    // The counter moves first, so the first certificate gets serial 101. Serials must differ under
    // one issuer, and the root has 1.
    CertPtr cert = makeCertificate(key.get(), dnsNames.empty() ? "server" : dnsNames.front(), ++serial_);
    // Has to equal the root's subject, since chain building looks for the issuer by name.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert.get()));
    std::string san;
    for (const auto& dns : dnsNames) san += (san.empty() ? "DNS:" : ",DNS:") + dns;
    for (const auto& ip : ipAddresses) san += (san.empty() ? "IP:" : ",IP:") + ip;
    if (!san.empty()) addExtension(cert.get(), caCert.get(), NID_subject_alt_name, san);
    addExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
    X509_sign(cert.get(), caKey.get(), EVP_sha256());
    return {toPem(cert.get()), toPem(key.get())};
}

} // namespace streamwire::test
