// Which Chromium the web tools start, and how: the browser on PATH (Debian's package) or the
// one VR_CHROMIUM names; never a browser a tool downloads.
import { execFileSync } from 'node:child_process';

export function findChromium() {
  if (process.env.VR_CHROMIUM) return process.env.VR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set VR_CHROMIUM)');
}

// The browser reaches nothing but localhost: no background connections, updates or sync.
export function chromiumArgs() {
  return ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
          '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
}
