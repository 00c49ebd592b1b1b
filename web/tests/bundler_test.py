#!/usr/bin/env python3
"""The npm package as bundler users take it: Vite builds a page from the packed tarball and
esbuild bundles a Node program; both run the README's example and print the native library's
colours, with the SIMD128 module and with SIMD128 turned off in V8 (the scalar module). A
TypeScript host of the whole API type-checks with --strict, resolved as Node and as a bundler
resolves it.

The tools (tools.json, exact versions; tools-npm10.json where npm is 10) come from the npm
registry into WORK/tools, once: a later run reuses them while that file is unchanged. Everything else is made anew in WORK.

Usage: bundler_test.py --npm PATH --browser PATH --package DIR --fixtures DIR --work DIR
                       -- NODE [NODE_OPTION...]"""
import argparse
import functools
import hashlib
import http.server
import json
import os
import queue
import re
import shutil
import subprocess
import sys
import threading

from browser_test import Handler, open_page

EXPECTED = ("0: lit fff7af35 highlight fe000000\n1: lit ff175f65 highlight fe000032\n"
            "2: lit 00170f05 highlight 00000000")
# V8 without SSE4.1 runs no SIMD128: the loader then takes the scalar module.
NO_SIMD = "--no-enable-sse4-1"


class Failure(Exception):
    pass


def run(command, cwd, env):
    result = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"failed ({result.returncode}): {' '.join(command)}\n"
                      f"{result.stdout}{result.stderr}")
    return result.stdout


def install_tools(args, env):
    """The bundlers in WORK/tools, installed again only when tools.json changed."""
    tools = os.path.join(args.work, "tools")
    # npm 10 does not install Vite 8: there the tools are those of tools-npm10.json (Vite 7).
    npm_major = int(run([args.npm, "--version"], args.work, env).split(".")[0])
    tools_file = os.path.join(args.fixtures,
                              "tools.json" if npm_major >= 11 else "tools-npm10.json")
    print(f"tools: npm {npm_major}, {os.path.basename(tools_file)}")
    with open(tools_file, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    stamp = os.path.join(tools, "installed.sha256")
    if os.path.exists(stamp):
        with open(stamp) as f:
            if f.read() == digest:
                print(f"tools: as installed before ({tools})")
                return tools
    shutil.rmtree(tools, ignore_errors=True)
    os.makedirs(tools)
    shutil.copy(tools_file, os.path.join(tools, "package.json"))
    run([args.npm, "install", "--no-audit", "--no-fund"], tools, env)
    with open(stamp, "w") as f:
        f.write(digest)
    print(f"tools: installed from the registry into {tools}")
    return tools


def serve(site):
    handler = functools.partial(Handler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.outcomes = queue.Queue()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser()
    for option in ("--npm", "--browser", "--package", "--fixtures", "--work"):
        parser.add_argument(option, required=True)
    # The node command, options and all, after "--".
    split = sys.argv.index("--") if "--" in sys.argv else len(sys.argv)
    args = parser.parse_args(sys.argv[1:split])
    args.node = sys.argv[split + 1:]
    if not args.node:
        parser.error("want the node command after --")
    os.makedirs(args.work, exist_ok=True)
    # npm's cache and settings stay in the work folder; the cache is kept with the tools.
    env = dict(os.environ, npm_config_cache=os.path.join(args.work, "npm-cache"),
               npm_config_userconfig=os.path.join(args.work, "npmrc"),
               npm_config_update_notifier="false")
    node = args.node
    checked = []
    failures = []

    def verify(name, ok, message):
        checked.append(name)
        if not ok:
            failures.append(name)
            print(f"  {message}")

    def check(name, output):
        print(f"{name}: {output.strip().replace(chr(10), '; ')}")
        module = "scalar" if NO_SIMD in name else "simd128"
        want = f"{EXPECTED}\n{module}"
        verify(name, output.strip() == want, "want: " + want.replace("\n", "; "))

    tools = install_tools(args, env)
    bin_of = {"vite": os.path.join(tools, "node_modules", "vite", "bin", "vite.js"),
              "esbuild": os.path.join(tools, "node_modules", "esbuild", "bin", "esbuild"),
              "tsc": os.path.join(tools, "node_modules", "typescript", "bin", "tsc")}

    # The host project: the tarball installed from its file, the fixtures beside it.
    host = os.path.join(args.work, "host")
    shutil.rmtree(host, ignore_errors=True)
    shutil.copytree(args.fixtures, host, ignore=shutil.ignore_patterns("tools*.json"))
    with open(os.path.join(host, "package.json"), "w") as f:
        json.dump({"name": "bundling-host", "version": "0.0.0", "private": True,
                   "type": "module"}, f)
    pack = json.loads(run([args.npm, "pack", "--json", "--pack-destination", host],
                          args.package, env))
    run([args.npm, "install", "--offline", "--no-audit", "--no-fund", f"./{pack[0]['filename']}"],
        host, env)

    # esbuild: the program bundled for Node, the modules copied beside the bundle (esbuild
    # leaves new URL(..., import.meta.url) as it is), run from a folder of its own.
    # esbuild's bin is its native program (or a script that starts it): run as it is.
    run([bin_of["esbuild"], "node-app.mjs", "--bundle", "--platform=node", "--format=esm",
                "--outfile=dist/app.mjs", "--log-level=warning"], host, env)
    bundled = os.path.join(args.work, "esbuild-dist")
    shutil.rmtree(bundled, ignore_errors=True)
    shutil.copytree(os.path.join(host, "dist"), bundled)
    for module in ("matlight.wasm", "matlight-scalar.wasm"):
        shutil.copy(os.path.join(host, "node_modules", "matlight", module), bundled)
    with open(os.path.join(bundled, "app.mjs")) as f:
        imports = set(re.findall(r"""(?:from|import)\s*\(?\s*["']([^"']+)["']""", f.read()))
    print(f"esbuild bundle: imports {sorted(imports)}")
    verify("esbuild bundle", all(name.startswith("node:") for name in imports),
           "want none but Node's own modules left to import")
    for flags in ((), (NO_SIMD,)):
        check(" ".join(["esbuild bundle, node", *flags]),
              run(node + list(flags) + ["app.mjs"], bundled, env))

    # Vite: the page built with relative asset paths, served from its dist folder.
    run(node + [bin_of["vite"], "build", "vite", "--base", "./", "--logLevel", "warn",
                "--outDir", "dist", "--emptyOutDir"], host, env)
    site = os.path.join(host, "vite", "dist")
    assets = sorted(name for name in os.listdir(os.path.join(site, "assets"))
                    if name.endswith(".wasm"))
    print(f"vite build: wasm assets {assets}")
    verify("vite assets", len(assets) == 2, "want both modules as assets")
    server = serve(site)
    try:
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        for flags in ((), (f"--js-flags={NO_SIMD}",)):
            outcome = open_page(args.browser, url, os.path.join(args.work, "profile"),
                                server.outcomes, flags)
            check(" ".join(["vite page, chromium", *flags]),
                  outcome.get("lines") or outcome.get("status", "?"))
    finally:
        server.shutdown()
        server.server_close()

    # TypeScript: the host type-checks, with the package resolved both ways.
    for config in ("tsconfig.nodenext.json", "tsconfig.bundler.json"):
        try:
            run(node + [bin_of["tsc"], "-p", config], host, env)
            print(f"tsc --strict -p {config}: no errors")
            verify(config, True, "")
        except Failure as failure:
            print(failure)
            verify(config, False, "type errors")

    print(f"{len(checked) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(failure)
        sys.exit(1)
