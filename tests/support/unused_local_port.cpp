/*
 * Binds a loopback TCP socket to port 0 so the system picks a free port, then reads that port
 * back. The socket is closed before returning, so nothing listens there.
 */
#include "unused_local_port.h"

#include <winsock2.h>

int UnusedLocalPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    int port = 0;
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (probe != INVALID_SOCKET &&
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe != INVALID_SOCKET)
        closesocket(probe);
    WSACleanup();
    return port;
}
