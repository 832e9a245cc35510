"""A small SMTP server for the tests (aiosmtpd) on 127.0.0.1.

Every event is appended to the log file as one JSON object per line:
  {"event": "connect"}
  {"event": "mail", "address": ...}
  {"event": "rcpt", "address": ...}
  {"event": "message", "mail_from": ..., "rcpt_tos": [...], "raw": <base64>,
   "subject": ..., "from_name": ..., "from_address": ..., "to": ...,
   "date": ..., "message_id": ..., "content_type": ..., "charset": ...,
   "transfer_encoding": ..., "body": <decoded text>}
The headers and the body are decoded by Python's own e-mail package.

Modes: "accept" takes every message; "reject" answers 550 to the recipients
given with --reject; "hang" accepts connections and never says a word.
"READY" on standard output tells that the port listens.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import sys

from aiosmtpd.smtp import SMTP


class Log:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8")

    def write(self, obj):
        self.file.write(json.dumps(obj) + "\n")
        self.file.flush()


class Recorder:
    def __init__(self, log, reject):
        self.log = log
        self.reject = set(reject)

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        self.log.write({"event": "mail", "address": address})
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        self.log.write({"event": "rcpt", "address": address})
        if address in self.reject:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        from_header = msg["From"]
        record = {
            "event": "message",
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "raw": base64.b64encode(raw).decode("ascii"),
            "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
            "from_name": from_header.addresses[0].display_name if from_header else None,
            "from_address": from_header.addresses[0].addr_spec if from_header else None,
            "to": str(msg["To"]) if msg["To"] is not None else None,
            "date": str(msg["Date"]) if msg["Date"] is not None else None,
            "message_id": str(msg["Message-ID"]) if msg["Message-ID"] is not None else None,
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset(),
            "transfer_encoding": str(msg["Content-Transfer-Encoding"]),
            "header_names": list(msg.keys()),
            "body": msg.get_payload(decode=True).decode(msg.get_content_charset() or "ascii"),
        }
        self.log.write(record)
        return "250 Message accepted"


class CountingSMTP(SMTP):
    def __init__(self, handler, log, **kwargs):
        super().__init__(handler, **kwargs)
        self.log = log

    def connection_made(self, transport):
        self.log.write({"event": "connect"})
        super().connection_made(transport)


async def hang(log, reader, writer):
    log.write({"event": "connect"})
    try:
        while await reader.read(4096):
            pass
    finally:
        writer.close()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", choices=["accept", "reject", "hang"], default="accept")
    parser.add_argument("--reject", action="append", default=[])
    args = parser.parse_args()

    log = Log(args.log)
    loop = asyncio.get_running_loop()
    if args.mode == "hang":
        server = await asyncio.start_server(lambda r, w: hang(log, r, w), "127.0.0.1", args.port)
    else:
        handler = Recorder(log, args.reject if args.mode == "reject" else [])
        server = await loop.create_server(
            lambda: CountingSMTP(handler, log, hostname="smtp.test.invalid", decode_data=False),
            "127.0.0.1", args.port)
    print("READY", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
