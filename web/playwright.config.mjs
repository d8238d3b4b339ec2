// Browser tests of the built page (build-web/site), served on 127.0.0.1 and
// driven in Debian's Chromium, headless.
import { defineConfig } from '@playwright/test';

const port = Number(process.env.QUORVEL_WEB_PORT ?? 8018);

export default defineConfig({
  testDir: 'tests',
  timeout: 60_000,
  fullyParallel: true,
  workers: Number(process.env.QUORVEL_WEB_WORKERS ?? 2),
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    browserName: 'chromium',
    headless: true,
    // A UTF-8 locale for the browser itself, as a desktop session has: without one, Chromium
    // cannot name a download 图像.png and calls it "download".
    launchOptions: {
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      env: { ...process.env, LC_ALL: 'C.UTF-8' },
    },
    viewport: { width: 800, height: 600 },
    locale: 'zh-CN',
  },
  // The speed figures are measured alone, after everything else.
  projects: [
    { name: 'page', testIgnore: /speed\.test/ },
    { name: 'speed', testMatch: /speed\.test/, dependencies: ['page'] },
  ],
  webServer: {
    command: `node serve.mjs ../build-web/site ${port}`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    stdout: 'ignore',
  },
});
