"""Decodes a saved mail message with Python's own mail parser and prints its text body as UTF-8, then the
charset it declared on a last line of its own."""
import sys
from email import message_from_bytes, policy

with open(sys.argv[1], "rb") as f:
    message = message_from_bytes(f.read(), policy=policy.default)
sys.stdout.buffer.write(message.get_content().encode("utf-8"))
sys.stdout.buffer.write(b"\n" + message.get_content_charset().encode("ascii") + b"\n")
