"""A mail server on loopback for the support report's tests.

Prints the port it listens on, then saves each message it accepts to OUTPUT (the bytes as delivered, after
the transfer's dot-stuffing is undone). Recipients starting with "reject" are refused with 550. Stops when its
standard input closes, or after a minute at most.
"""
import asyncio
import sys

from aiosmtpd.smtp import SMTP

LIFETIME_SECONDS = 60


class Handler:
    def __init__(self, output):
        self.output = output

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("reject"):
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with open(self.output, "wb") as f:
            f.write(envelope.original_content)
        return "250 Message accepted for delivery"


async def main(output):
    loop = asyncio.get_running_loop()
    handler = Handler(output)
    server = await loop.create_server(lambda: SMTP(handler, hostname="sink.quorvel.example"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    stdin_closed = loop.run_in_executor(None, sys.stdin.read)
    await asyncio.wait([stdin_closed], timeout=LIFETIME_SECONDS)
    server.close()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
    # The stdin reader thread may still be waiting; leave at once.
    import os
    os._exit(0)
