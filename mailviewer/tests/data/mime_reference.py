#!/usr/bin/env python3
"""Reads mail messages with Python's email package and prints, as one JSON
list, what each holds: the Subject and From as a reader sees them, the
envelope sender of a mailbox "From " line, the text of each text part, and
the name and bytes (base64) of each attachment.

usage: mime_reference.py <message file>...

A part is an attachment when it is disposed as one or names a file; every
other text part is text.
"""

import base64
import json
import sys
from email import policy
from email.parser import BytesParser


def header(msg, name):
    value = msg[name]
    return "" if value is None else str(value)


def read(path):
    # parsebytes keeps the line ends as written (parse reads through a text
    # layer that turns CR LF into LF).
    with open(path, "rb") as f:
        msg = BytesParser(policy=policy.default).parsebytes(f.read())
    texts, attachments = [], []
    for part in msg.walk():
        if part.is_multipart():
            continue
        data = part.get_payload(decode=True) or b""
        name = part.get_filename()
        if part.is_attachment() or name is not None:
            attachments.append({"name": name or "", "data": base64.b64encode(data).decode("ascii")})
        elif part.get_content_maintype() == "text":
            texts.append(part.get_content())
    unixfrom = msg.get_unixfrom() or ""
    return {
        "subject": header(msg, "Subject"),
        "from": header(msg, "From"),
        "envelope": unixfrom.split()[1] if len(unixfrom.split()) > 1 else "",
        "texts": texts,
        "attachments": attachments,
    }


def main():
    json.dump([read(path) for path in sys.argv[1:]], sys.stdout)


if __name__ == "__main__":
    main()
