"""A capturing SMTP server for the tests: every message received on 127.0.0.1 is written,
with its envelope, to one file in the capture folder. Three listeners share the folder:

  --port          plain SMTP without STARTTLS; AUTH PLAIN and LOGIN are offered without TLS
                  (loopback only) so that a client that logs in without TLS can be caught
  --starttls-port STARTTLS offered and required before MAIL and AUTH
  --tls-port      TLS from the first byte

The TLS listeners present --cert (signed by the tests' throwaway CA). Each listener accepts
only the given user (alone or followed by "." and a tag) and password; every AUTH attempt is
appended to --auth-log with the log-in name it gave. A client may
also send without authenticating, as an open relay on loopback would let it. A recipient whose
local part begins with "refused" is rejected with 550."""

import argparse
import asyncio
import os
import signal
import ssl
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class CaptureHandler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refused"):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        name = "%d-%04d.eml" % (int(time.time() * 1000), self.count)
        tmp = os.path.join(self.folder, "." + name)
        with open(tmp, "wb") as f:
            f.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
            for rcpt in envelope.rcpt_tos:
                f.write(b"X-Envelope-To: " + rcpt.encode() + b"\r\n")
            auth = session.authenticated and "yes" or "no"
            f.write(b"X-Authenticated: " + auth.encode() + b"\r\n")
            data = envelope.original_content or envelope.content
            if isinstance(data, str):
                data = data.encode()
            f.write(data)
        os.rename(tmp, os.path.join(self.folder, name))
        return "250 Message accepted for delivery"


def make_authenticator(user, password, log_path, listener):
    def authenticator(server, session, envelope, mechanism, auth_data):
        # The user itself, or the user with a ".tag" of the client's own, which lets tests that
        # run at the same time tell their log lines apart.
        login = auth_data.login.decode() if isinstance(auth_data, LoginPassword) else ""
        ok = (
            isinstance(auth_data, LoginPassword)
            and (login == user or login.startswith(user + "."))
            and auth_data.password.decode() == password
        )
        if log_path:
            with open(log_path, "a") as log:
                log.write(
                    "%s %s %s %s\n" % (listener, mechanism, ok and "accepted" or "refused", login)
                )
        if ok:
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)

    return authenticator


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--starttls-port", type=int, default=0)
    parser.add_argument("--tls-port", type=int, default=0)
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    parser.add_argument("--auth-log", default="")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    handler = CaptureHandler(args.dir)

    def auth(listener):
        return make_authenticator(args.user, args.password, args.auth_log, listener)

    controllers = [
        Controller(
            handler,
            hostname="127.0.0.1",
            port=args.port,
            authenticator=auth("plain"),
            auth_required=False,
            auth_require_tls=False,
        )
    ]
    if args.cert and (args.starttls_port or args.tls_port):
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        if args.starttls_port:
            controllers.append(
                Controller(
                    handler,
                    hostname="127.0.0.1",
                    port=args.starttls_port,
                    authenticator=auth("starttls"),
                    auth_required=False,
                    auth_require_tls=True,
                    require_starttls=True,
                    tls_context=context,
                )
            )
        if args.tls_port:
            controllers.append(
                Controller(
                    handler,
                    hostname="127.0.0.1",
                    port=args.tls_port,
                    authenticator=auth("tls"),
                    auth_required=False,
                    auth_require_tls=False,
                    ssl_context=context,
                )
            )
    for controller in controllers:
        controller.start()
    stop = asyncio.Event()
    loop = asyncio.new_event_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    loop.run_until_complete(stop.wait())
    for controller in controllers:
        controller.stop()


if __name__ == "__main__":
    main()
