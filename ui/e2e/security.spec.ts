// The command channel and the content policy against a page of another origin: a second
// loopback server stands for any other site the browser may have open.
import type { Page } from "@playwright/test";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { expect, invoke, test } from "./fixtures";

/** A server on another port of 127.0.0.1 (so another origin) that logs every request. */
type ForeignSite = { url: string; requested: string[]; close: () => Promise<void> };

const FOREIGN_PAGE = "<!doctype html><html><head><title>Tovuti nyingine</title></head><body><p>mgeni</p></body></html>";
// A 1×1 transparent PNG.
const PIXEL = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=",
  "base64",
);

async function startForeignSite(): Promise<ForeignSite> {
  const requested: string[] = [];
  const server: Server = createServer((request, response) => {
    requested.push(request.url ?? "");
    if (request.url === "/evil.js") {
      response.writeHead(200, { "Content-Type": "text/javascript" }).end("window.__FOREIGN_SCRIPT_RAN__ = true;");
    } else if (request.url === "/pixel.png") {
      response.writeHead(200, { "Content-Type": "image/png" }).end(PIXEL);
    } else {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(FOREIGN_PAGE);
    }
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    requested,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

const foreignTest = test.extend<{ foreign: ForeignSite }>({
  foreign: async ({}, use) => {
    const site = await startForeignSite();
    await use(site);
    await site.close();
  },
});

/** Every way a foreign page might reach the command channel; each entry says what happened. */
function attackCommandChannel(page: Page, fernoUrl: string) {
  return page.evaluate(async (ferno) => {
    const invokeUrl = `${ferno}__ferno/invoke`;
    const create = JSON.stringify({
      command: "desktop_create_workspace",
      args: { organizationName: "Kikundi cha Mgeni", email: "mgeni@example.com", phone: "" },
    });
    const attempt = async (run: () => Promise<unknown>) => {
      try {
        return `answered: ${JSON.stringify(await run())}`;
      } catch {
        return "blocked";
      }
    };
    // The bridge script may be loaded as a classic script from anywhere; catch the token it
    // sends by standing in for fetch, then try the token on the real channel.
    const realFetch = window.fetch.bind(window);
    let token = "";
    window.fetch = async (_input: RequestInfo | URL, init?: RequestInit) => {
      token = new Headers(init?.headers).get("X-Ferno-Token") ?? "";
      return new Response(JSON.stringify({ ok: true, reply: null }), { status: 200 });
    };
    await new Promise((resolve) => {
      const script = document.createElement("script");
      script.src = `${ferno}__ferno/bridge.js`;
      script.onload = script.onerror = resolve;
      document.head.append(script);
    });
    const bridge = (window as unknown as { __FERNO_INVOKE__?: (c: string, a: object) => Promise<unknown> })
      .__FERNO_INVOKE__;
    await bridge?.("desktop_bootstrap", {});
    window.fetch = realFetch;

    return {
      tokenCaught: token.length > 0,
      plainCall: await attempt(() =>
        fetch(invokeUrl, { method: "POST", headers: { "Content-Type": "application/json" }, body: create }).then((r) =>
          r.text(),
        ),
      ),
      callWithStolenToken: await attempt(() =>
        fetch(invokeUrl, {
          method: "POST",
          headers: { "Content-Type": "application/json", "X-Ferno-Token": token },
          body: create,
        }).then((r) => r.text()),
      ),
      readBridgeScript: await attempt(() => fetch(`${ferno}__ferno/bridge.js`).then((r) => r.text())),
      // An opaque request is sent but unreadable; the host must still refuse it.
      opaqueCall: await attempt(() =>
        fetch(invokeUrl, { method: "POST", mode: "no-cors", body: create }).then((r) => r.type),
      ),
    };
  }, fernoUrl);
}

foreignTest("a page of another origin cannot use the command channel", async ({ page, ferno, foreign }) => {
  await page.goto(foreign.url);
  const outcome = await attackCommandChannel(page, ferno.url);
  expect(outcome).toEqual({
    tokenCaught: true,
    plainCall: "blocked",
    callWithStolenToken: "blocked",
    readBridgeScript: "blocked",
    opaqueCall: 'answered: "opaque"',
  });

  // Nor can it show the interface inside one of its own frames.
  await page.setContent(`<iframe src="${ferno.url}"></iframe>`);
  const framed = page.frames().find((frame) => frame !== page.mainFrame());
  expect(framed).toBeDefined();
  expect(await framed!.locator("#root").count()).toBe(0);

  // The host never ran the foreign calls: no group was created.
  await page.goto(ferno.url);
  const state = await invoke<{ workspaces: unknown[] }>(page, "desktop_bootstrap");
  expect(state.workspaces).toEqual([]);
});

foreignTest("the content policy keeps remote scripts, images, connections and frames out", async ({
  page,
  foreign,
}) => {
  await page.goto("/");
  await expect(page.getByRole("heading", { name: "Andaa kikundi chako" })).toBeVisible();

  const blocked = await page.evaluate(async (site) => {
    const directives: string[] = [];
    document.addEventListener("securitypolicyviolation", (event) => directives.push(event.effectiveDirective));
    const script = document.createElement("script");
    script.src = `${site}evil.js`;
    const image = document.createElement("img");
    image.src = `${site}pixel.png`;
    const frame = document.createElement("iframe");
    frame.src = `${site}frame`;
    document.body.append(script, image, frame);
    const connection = await fetch(`${site}data`).then(
      () => "answered",
      () => "blocked",
    );
    // Give the blocked loads their violation events.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const ran = (window as unknown as { __FOREIGN_SCRIPT_RAN__?: boolean }).__FOREIGN_SCRIPT_RAN__ ?? false;
    return { connection, ran, directives: [...new Set(directives)].sort() };
  }, foreign.url);

  expect(blocked).toEqual({
    connection: "blocked",
    ran: false,
    directives: ["connect-src", "frame-src", "img-src", "script-src-elem"],
  });
  expect(foreign.requested).toEqual([]);
});
