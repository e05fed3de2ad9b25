#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// A one-thread HTTP responder on 127.0.0.1 for the update check: it answers every request with
// the configured status and body, or, when silent, reads the request and never answers.
class LoopbackHttpServer : public QTcpServer {
public:
    LoopbackHttpServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n") || silent) {
                        return;
                    }
                    ++requests;
                    QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\n";
                    if (!closeDelimited) {
                        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
                    }
                    reply += "Connection: close\r\n\r\n" + body;
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QByteArray status = "200 OK";
    QByteArray body;
    bool silent = false;
    bool closeDelimited = false; // no Content-Length: the body ends with the connection
    QByteArray request; // what the last client sent
    int requests = 0;
};
