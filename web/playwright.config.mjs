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
    launchOptions: { executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' },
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
