# git's smart http on the loopback for tests: git http-backend behind a
# small HTTP/1.1 server that keeps connections open between requests and
# passes the backend's answer on as it comes (a push's keep-alives while a
# hook runs reach the client when they are written). Serves the
# repositories below the drawer given as the first argument; prints its
# port as its first line. With "--tls" it speaks https, with a certificate
# of its own made in that drawer (a client takes it with http.sslVerify
# off).
import http.server
import os
import ssl
import subprocess
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def chunked(self):
        return self.headers.get("Transfer-Encoding", "").lower() == "chunked"

    # The request's body into the backend as it arrives.
    def pass_body(self, backend):
        if self.command != "POST":
            pass
        elif self.chunked():
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                if size == 0:
                    self.rfile.readline()
                    break
                backend.stdin.write(self.rfile.read(size))
                self.rfile.readline()
        else:
            backend.stdin.write(self.rfile.read(int(self.headers.get("Content-Length", "0"))))
        backend.stdin.close()

    def serve(self):
        path, _, query = self.path.partition("?")
        env = dict(os.environ)
        env.update({
            "GIT_PROJECT_ROOT": sys.argv[1],
            "GIT_HTTP_EXPORT_ALL": "1",
            # The server side reads none of the client's global settings.
            "GIT_CONFIG_GLOBAL": "/dev/null",
            "REMOTE_USER": "tester",
            "REMOTE_ADDR": "127.0.0.1",
            "REQUEST_METHOD": self.command,
            "PATH_INFO": path,
            "QUERY_STRING": query,
            "CONTENT_TYPE": self.headers.get("Content-Type", ""),
            "HTTP_CONTENT_ENCODING": self.headers.get("Content-Encoding", ""),
            "HTTP_GIT_PROTOCOL": self.headers.get("Git-Protocol", ""),
        })
        # Without a length the backend reads to the end of its input.
        if self.command == "POST" and not self.chunked():
            env["CONTENT_LENGTH"] = self.headers.get("Content-Length", "0")
        backend = subprocess.Popen(["git", "http-backend"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        writer = threading.Thread(target=self.pass_body, args=(backend,))
        writer.start()
        status = "200 OK"
        headers = []
        while True:
            line = backend.stdout.readline().rstrip(b"\r\n").decode()
            if not line:
                break
            name, _, value = line.partition(":")
            if name.lower() == "status":
                status = value.strip()
            else:
                headers.append((name, value.strip()))
        code, _, reason = status.partition(" ")
        self.send_response(int(code), reason)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        while True:
            piece = backend.stdout.read1(65536)
            if not piece:
                break
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")
        self.wfile.flush()
        writer.join()
        backend.wait()

    do_GET = serve
    do_POST = serve


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if sys.argv[2:] == ["--tls"]:
    key = os.path.join(sys.argv[1], "server.key")
    certificate = os.path.join(sys.argv[1], "server.crt")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                    "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
