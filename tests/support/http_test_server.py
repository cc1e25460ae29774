#!/usr/bin/env python3
"""A local web server for the HTTP client's tests, on 127.0.0.1 only.

It makes its own certificate authorities in --dir (one the tests trust, one they do not) and serves
the same routes on four ports: plain HTTP, HTTPS with a certificate from the trusted authority,
HTTPS with one from the untrusted authority, and HTTPS whose certificate names another host. When
ready it prints one JSON line: the ports and the trusted authority's PEM file. It stops when its
standard input closes, so it never outlives the test that started it.

Routes (GET unless said):
  /text                 "hello"
  /echo      (POST)     JSON of the method, content type, body and the X- headers received
  /bytes?n=N&chunks=K&delay=MS
                        N bytes with a Content-Length, in K pieces with a pause between them
  /chunked?n=N          N bytes in chunked encoding (no declared length)
  /status?code=C        an empty answer with that status
  /throttle?after=S     429 with Retry-After: S
  /redirect?to=PATH     302 to PATH;  /loop: a redirect to itself, forever
  /garbage              bytes that are not an HTTP answer
  /badheaders           a status line, then header lines that make no sense
  /short?n=N&sent=M     declares N bytes, sends M, then closes the connection
  /file?name=NAME       the file NAME below --root
  /silent               accepts and never answers (until the client gives up)
"""
import argparse
import json
import mimetypes
import os
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_ca(directory, name):
    key, cert = os.path.join(directory, name + ".key"), os.path.join(directory, name + ".pem")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
            "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, cert


def make_leaf(directory, name, ca, san):
    key, csr, cert = (os.path.join(directory, name + ext) for ext in (".key", ".csr", ".pem"))
    ext = os.path.join(directory, name + ".ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=" + san + "\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=" + name)
    openssl("x509", "-req", "-in", csr, "-CA", ca[1], "-CAkey", ca[0], "-CAcreateserial", "-out", cert,
            "-days", "2", "-extfile", ext)
    return key, cert


def payload(n):
    return bytes((i * 7 + 3) % 251 for i in range(n))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, *args):
        pass

    def query(self):
        url = urlparse(self.path)
        return url.path, {k: v[0] for k, v in parse_qs(url.query).items()}

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.query()[0] != "/echo":
            return self.answer(404)
        info = {"method": "POST", "contentType": self.headers.get("Content-Type", ""),
                "body": body.decode("utf-8", "replace"),
                "headers": {k: v for k, v in self.headers.items() if k.lower().startswith("x-")}}
        self.answer(200, json.dumps(info).encode(), [("Content-Type", "application/json")])

    def do_GET(self):
        path, q = self.query()
        if path == "/text":
            return self.answer(200, b"hello", [("Content-Type", "text/plain")])
        if path == "/echo":
            info = {"method": "GET", "headers": {k: v for k, v in self.headers.items() if k.lower().startswith("x-")}}
            return self.answer(200, json.dumps(info).encode())
        if path == "/bytes":
            n, chunks, delay = int(q.get("n", "0")), max(1, int(q.get("chunks", "1"))), int(q.get("delay", "0"))
            data = payload(n)
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            step = max(1, (n + chunks - 1) // chunks)
            for i in range(0, n, step):
                self.wfile.write(data[i:i + step])
                self.wfile.flush()
                if delay and i + step < n:
                    time.sleep(delay / 1000.0)
            return
        if path == "/chunked":
            data = payload(int(q.get("n", "0")))
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for i in range(0, len(data), 65536):
                part = data[i:i + 65536]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
            return
        if path == "/status":
            return self.answer(int(q.get("code", "500")))
        if path == "/throttle":
            return self.answer(429, b"slow down", [("Retry-After", q.get("after", "60"))])
        if path == "/redirect":
            return self.answer(302, headers=[("Location", q.get("to", "/text"))])
        if path == "/loop":
            return self.answer(302, headers=[("Location", "/loop")])
        if path == "/garbage":
            self.wfile.write(b"\x00\x01garbage that is no answer\r\n\r\n")
            self.close_connection = True
            return
        if path == "/badheaders":
            self.wfile.write(b"HTTP/1.1 200 OK\r\n\x01\x02 no colon here\r\nContent-Length: twelve\r\n\r\nbody")
            self.close_connection = True
            return
        if path == "/short":
            n, sent = int(q.get("n", "100")), int(q.get("sent", "10"))
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            self.wfile.write(payload(n)[:sent])
            self.wfile.flush()
            self.close_connection = True
            return
        if path == "/file":
            name = q.get("name", "")
            full = os.path.realpath(os.path.join(self.root, name))
            if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
                return self.answer(404)
            kind = mimetypes.guess_type(full)[0] or "application/json"
            with open(full, "rb") as f:
                return self.answer(200, f.read(), [("Content-Type", kind)])
        if path == "/silent":
            time.sleep(60)
            self.close_connection = True
            return
        self.answer(404)


class QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that give up mid-answer are what several tests are about


def serve(context=None):
    server = QuietServer(("127.0.0.1", 0), Handler)
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls(leaf):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(leaf[1], leaf[0])
    return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True, help="where the certificates are made")
    parser.add_argument("--root", default=".", help="folder served by /file")
    args = parser.parse_args()
    Handler.root = args.root
    trusted = make_ca(args.dir, "test-ca")
    other = make_ca(args.dir, "untrusted-ca")
    ports = {
        "http": serve(),
        "https": serve(tls(make_leaf(args.dir, "server", trusted, "IP:127.0.0.1,DNS:localhost"))),
        "untrusted": serve(tls(make_leaf(args.dir, "stranger", other, "IP:127.0.0.1,DNS:localhost"))),
        "wronghost": serve(tls(make_leaf(args.dir, "elsewhere", trusted, "DNS:elsewhere.invalid"))),
        "ca": trusted[1],
    }
    print(json.dumps(ports), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
