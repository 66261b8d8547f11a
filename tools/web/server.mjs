// Serves the built page (build/web) on 127.0.0.1 the way a real server should: the code as
// application/wasm, so the browser compiles it while it downloads, and each file's gzip twin (the
// build writes NAME.gz beside NAME) with Content-Encoding: gzip to a browser that takes gzip.
//   node tools/web/server.mjs ROOT [PORT]    serves until stopped (PORT 0: any free port)
// Imported: serve(root, port) -> { server, url } for the page's own tests.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
};

function isFile(file) {
    try {
        return fs.statSync(file).isFile();
    } catch {
        return false;
    }
}

export async function serve(rootDir, port = 0) {
    const root = path.resolve(rootDir);
    const server = http.createServer((req, res) => {
        let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        if (name.endsWith('/')) name += 'index.html';
        const file = path.join(root, name);
        if (!file.startsWith(root + path.sep) || !isFile(file)) {
            res.writeHead(404).end();
            return;
        }
        const headers = {
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-cache',
            Vary: 'Accept-Encoding',
        };
        let body = file;
        if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && isFile(file + '.gz')) {
            body = file + '.gz';
            headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = fs.statSync(body).size;
        res.writeHead(200, headers);
        if (req.method === 'HEAD') res.end();
        else fs.createReadStream(body).pipe(res);
    });
    await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
    return { server, url: `http://127.0.0.1:${server.address().port}/index.html` };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const [root, port = '8000'] = process.argv.slice(2);
    if (!root) {
        console.error('usage: node tools/web/server.mjs ROOT [PORT]');
        process.exit(2);
    }
    const { url } = await serve(root, Number(port));
    console.log(`serving ${path.resolve(root)} on ${url}`);
}
