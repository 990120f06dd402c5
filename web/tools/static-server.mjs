// A static file server for the site folder on the loopback address, for the
// tests, the benchmark and `make serve-web`. Answers GET and HEAD, gzip when
// asked, and can be told to go offline (every request then fails), which
// stands for a cut network.

import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".json": "application/json",
};

function resolveFile(root, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, "http://127.0.0.1").pathname);
  } catch {
    return null;
  }
  const file = path.resolve(root, `.${pathname.endsWith("/") ? `${pathname}index.html` : pathname}`);
  return file.startsWith(path.resolve(root) + path.sep) ? file : null;
}

// Starts serving `root`; resolves to { url, port, setOffline(bool), close(),
// requests }, `requests` the paths asked for so far, in order.
// Compressed bodies are kept, as a web server keeps precompressed files.
export function serve(root, { port = 0 } = {}) {
  let offline = false;
  const requests = [];
  const compressed = new Map();
  const gzipped = (file, body) => {
    const key = `${file}:${fs.statSync(file).mtimeMs}`;
    if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(body, { level: 9 }));
    return compressed.get(key);
  };
  const server = http.createServer((request, response) => {
    requests.push(new URL(request.url, "http://127.0.0.1").pathname);
    if (offline) {
      request.socket.destroy();
      return;
    }
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405).end();
      return;
    }
    const file = resolveFile(root, request.url);
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { "content-type": "text/plain" }).end("not found");
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { "content-type": TYPES[path.extname(file)] ?? "application/octet-stream", "cache-control": "no-cache" };
    const type = headers["content-type"];
    if (/gzip/.test(request.headers["accept-encoding"] ?? "") && !/png|woff2/.test(type)) {
      body = gzipped(file, body);
      headers["content-encoding"] = "gzip";
    }
    headers["content-length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const { port: bound } = server.address();
      resolve({
        url: `http://127.0.0.1:${bound}/`,
        port: bound,
        requests,
        setOffline(value) { offline = value; },
        close() {
          server.closeAllConnections();
          return new Promise((done) => server.close(done));
        },
      });
    });
  });
}

// node static-server.mjs DIR [PORT]: serves DIR until stopped.
if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: static-server.mjs DIR [PORT]");
    process.exit(2);
  }
  const { url } = await serve(root, { port: Number(port ?? 8080) });
  console.log(`Serving ${root} at ${url} (Ctrl+C stops)`);
}
