#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// The Location of a GET answer, read without following it (as a browser hands the redirect
// to the application).
inline std::string redirectOf(std::uint16_t port, const std::string& url) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    if (url.rfind(origin, 0) != 0) return {};
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request =
            "GET " + url.substr(origin.size()) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.data(), request.size(), 0) == ssize_t(request.size())) {
            char buffer[4096];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    const auto at = answer.find("\r\nLocation: ");
    if (at == std::string::npos) return {};
    const auto start = at + 12;
    return answer.substr(start, answer.find("\r\n", start) - start);
}
