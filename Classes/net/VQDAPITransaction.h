#pragma once

#include "Classes/net/VQDAPITransactionDelegate.h"
#include "Classes/net/VQDResilientHTTPConnectionClient.h"
#include "Classes/net/VQDResilientHTTPConnectionGroup.h"

#include <memory>
#include <string>

// One GET to the API through the API centre's group, with the application's User-Agent. The
// transaction stays alive while its request runs and tells its delegate the outcome on the
// main queue, once; after cancelConnection it tells nothing.
class VQDAPITransaction : public VQDResilientHTTPConnectionClient, public std::enable_shared_from_this<VQDAPITransaction> {
public:
    static std::shared_ptr<VQDAPITransaction> requestWithURLString(const std::string& URLString,
                                                                   std::weak_ptr<VQDAPITransactionDelegate> delegate);
    VQDAPITransaction(std::string URLString, std::weak_ptr<VQDAPITransactionDelegate> delegate)
        : URLString_(std::move(URLString)), delegate_(std::move(delegate)) {}

    void performRequest();
    void cancelConnection();
    const std::shared_ptr<VQDResilientHTTPConnectionGroup>& connectionGroup() const;

    const std::string& connectionID() const { return connectionID_; }
    const std::string& URLString() const { return URLString_; }
    std::shared_ptr<VQDAPITransactionDelegate> delegate() const { return delegate_.lock(); }

    // The outcome arrives through the completion callback instead.
    void connectionIDDidFinishWithError(const std::string&, const platform::Error&) override {}
    void connectionIDDidFinishWithData(const std::string&, const std::optional<platform::Data>&) override {}

private:
    std::string connectionID_;
    std::string URLString_;
    std::weak_ptr<VQDAPITransactionDelegate> delegate_;
};
