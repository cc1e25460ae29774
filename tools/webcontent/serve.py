"""Serves a folder on localhost for the page (the web build): what scripts/run-web.sh and the page
tests use. Nothing is cached by the browser, so a rebuilt page is what it loads."""
import functools
import http.server
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def start(folder, host="127.0.0.1", port=0, handler=Handler):
    """A server of `folder` on its own thread; its address is server.server_address. `handler`: a
    subclass of Handler that answers more addresses (the tests')."""
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(handler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    import argparse
    import pathlib

    parser = argparse.ArgumentParser(description="Serves the web build on localhost")
    parser.add_argument("folder", type=pathlib.Path, help="the web build directory (roadbrawl.html)")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1", help="the address to listen on (default: this machine only)")
    args = parser.parse_args()
    server = start(args.folder, args.host, args.port)
    host, port = server.server_address[:2]
    print(f"Roadbrawl is at http://{'localhost' if host == '127.0.0.1' else host}:{port}/roadbrawl.html"
          " (Ctrl-C stops the server)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
