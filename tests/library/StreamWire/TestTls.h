#pragma once

#include <string>
#include <vector>

namespace streamwire::test {

// A throwaway certificate authority and server certificates made at test time.
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;
};

class TestAuthority {
public:
    TestAuthority();
    const std::string& certificatePem() const { return ca_.certificatePem; }
    // A server certificate signed by this authority naming the given DNS names and IP addresses.
    TestCertificate issue(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses) const;

private:
    TestCertificate ca_;
    mutable long serial_ = 100;
};

} // namespace streamwire::test
