#!/usr/bin/env python3
"""Builds standard MIME messages with Python's email package and writes, for
each, the raw message (CR LF line ends) and what its parts decode to.

usage: mime_oracle.py <output folder>

For every message N: msgN.eml and msgN.json, where the JSON holds base64 of
the decoded subject, the From value with its encoded words decoded, the To
list in the viewer's "name" <address> form, the decoded bytes of every text
part in document order, and the name and decoded bytes of every attachment.
The expectations come from Python parsing the written bytes again, not from
the data the message was built with, so both decoders read the same file.
"""

import base64
import json
import os
import random
import re
import sys
from email import encoders, policy
from email.charset import Charset, QP
from email.header import Header, decode_header, make_header
from email.mime.application import MIMEApplication
from email.mime.base import MIMEBase
from email.mime.image import MIMEImage
from email.mime.message import MIMEMessage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.parser import BytesParser
from email.utils import formataddr, getaddresses

rng = random.Random(20240611)
WIRE = policy.compat32.clone(linesep="\r\n")


def b64(data):
    return base64.b64encode(data).decode("ascii")


def random_bytes(size):
    return bytes(rng.getrandbits(8) for _ in range(size))


def qp_text(text, charset="utf-8"):
    cs = Charset(charset)
    cs.body_encoding = QP
    return MIMEText(text, "plain", cs)


def attachment(part, name):
    part.add_header("Content-Disposition", "attachment", filename=name)
    return part


def set_headers(msg, subject, sender, to):
    msg["Subject"] = Header(subject, "utf-8") if not subject.isascii() else subject
    msg["From"] = formataddr(sender)
    msg["To"] = to
    return msg


def eight_bit_latin1_text():
    part = MIMEBase("text", "plain", charset="iso-8859-1")
    part["Content-Transfer-Encoding"] = "8bit"
    part.set_payload("Perché sì: già così.\nSeconda riga è qui.\n".encode("latin-1"))
    return part


def message_mixed():
    alternative = MIMEMultipart("alternative")
    alternative.attach(qp_text("Ciao, questo è il testo.\n" + "Una riga lunga " * 12 + "\nfine_testo = ok\n"))
    alternative.attach(MIMEText("<html><body><p>Ciao, <b>questo</b> è HTML.</p></body></html>\n", "html", "utf-8"))

    inner = MIMEMultipart()
    set_headers(inner, "Inner message", ("Inner", "inner@example.com"), "x@example.com")
    inner.attach(MIMEText("Text of the embedded message.\nSecond line.\n", "plain", "us-ascii"))
    inner.attach(attachment(MIMEImage(random_bytes(3001), "png"), "inner.png"))

    related = MIMEMultipart("related")
    related.attach(MIMEText("<p>related</p>\n", "html", "us-ascii"))
    related.attach(attachment(MIMEImage(random_bytes(257), "gif"), "logo.gif"))

    # Every byte value but the line feed, which quoted-printable cannot carry
    # apart from a line break; includes "=", "_", CR, blanks and 8-bit bytes.
    qp_data = bytes(b for b in range(256) if b != 0x0A) * 3 + b"under_score = equals_ \t" * 20

    msg = MIMEMultipart()
    set_headers(msg, "Résumé très long pour vérifier le pliage des mots encodés, avec des accents: àèìòù ÀÈÌÒÙ",
                ("Jörg Müller", "jm@example.com"), "Sales Dept <x2@example.com>, x3@example.com")
    msg.preamble = "This is a multi-part message in MIME format."
    msg.epilogue = "epilogue text"
    msg.attach(alternative)
    msg.attach(attachment(MIMEApplication(random_bytes(10000), "pdf"), "report.pdf"))
    msg.attach(attachment(MIMEApplication(qp_data, "octet-stream", _encoder=encoders.encode_quopri), "table.bin"))
    msg.attach(attachment(MIMEApplication(b"", "octet-stream"), "empty.dat"))
    msg.attach(MIMEMessage(inner))
    msg.attach(related)
    msg.attach(eight_bit_latin1_text())
    return msg


def message_single_qp():
    text = ("Line with under_scores and = signs and a very long run of words " * 5 + "\n"
            "Trailing blanks   \n\tTabbed line\nÀccénted line\n")
    msg = qp_text(text)
    set_headers(msg, "A long plain subject; with a semicolon, that the generator folds " * 2,
                ("Plain Name", "plain@example.com"), "a@example.com")
    return msg


def message_single_base64():
    msg = MIMEText("Base64 body\nsecond line\n" * 40, "plain", "utf-8")
    set_headers(msg, "Hello", ("", "b@example.com"), "Alpha Beta <ab@example.com>")
    return msg


def message_names_and_leading_blank_lines():
    # A file name beyond ASCII goes out in RFC 2231's extended form; content
    # that starts with empty lines keeps them.
    msg = MIMEMultipart()
    set_headers(msg, "Names", ("Names", "n@example.com"), "a@example.com")
    msg.attach(MIMEText("\n\nText after two empty lines.\n", "plain", "us-ascii"))
    named = MIMEApplication(random_bytes(700), "pdf")
    named.add_header("Content-Disposition", "attachment", filename=("utf-8", "", "naïve résumé.pdf"))
    msg.attach(named)
    msg.attach(attachment(MIMEApplication(b"\n\nfirst = line\n", "octet-stream", _encoder=encoders.encode_quopri),
                          "blank-start.txt"))
    return msg


def message_list_footer():
    # A mailing list appends its footer to a one-part message: the base64
    # text ends at its padding, and the footer is no part of the file.
    msg = attachment(MIMEApplication(random_bytes(10000), "octet-stream"), "data.bin")
    set_headers(msg, "Footer", ("List", "list@example.com"), "members@example.com")
    return msg


LIST_FOOTER = (b"\r\n_______________________________________________\r\n"
               b"Members mailing list\r\nMembers@example.com\r\n")


def expected_of(raw):
    msg = BytesParser(policy=policy.compat32).parsebytes(raw)
    texts, attachments = [], []
    for part in msg.walk():
        if part.is_multipart():
            continue
        data = part.get_payload(decode=True)
        name = part.get_filename()
        if part.get_content_maintype() == "text" and name is None:
            texts.append(b64(data))
        else:
            attachments.append({"name": b64((name or "").encode("utf-8")), "data": b64(data)})
    return msg, texts, attachments


# A header value as a reader shows it: unfolded (only the line breaks go)
# and with its encoded words decoded.
def header_text(value):
    return re.sub(r"\r?\n", "", str(make_header(decode_header(value)))).strip()


def write(folder, index, msg, trailer=b""):
    raw = msg.as_bytes(policy=WIRE) + trailer
    parsed, texts, attachments = expected_of(raw)
    formatted_to = ", ".join('"%s" <%s>' % (name or address, address)
                             for name, address in getaddresses([parsed["To"]]))
    with open(os.path.join(folder, "msg%d.eml" % index), "wb") as f:
        f.write(raw)
    with open(os.path.join(folder, "msg%d.json" % index), "w") as f:
        json.dump({
            "subject": b64(header_text(parsed["Subject"]).encode("utf-8")),
            "from": b64(header_text(parsed["From"]).encode("utf-8")),
            "to": b64(formatted_to.encode("utf-8")),
            "texts": texts,
            "attachments": attachments,
        }, f)


def main():
    folder = sys.argv[1]
    cases = [(message_mixed(), b""), (message_single_qp(), b""), (message_single_base64(), b""),
             (message_names_and_leading_blank_lines(), b""), (message_list_footer(), LIST_FOOTER)]
    for index, (msg, trailer) in enumerate(cases):
        write(folder, index, msg, trailer)
    print(len(cases))


if __name__ == "__main__":
    main()
