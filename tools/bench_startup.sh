#!/usr/bin/env bash
# Prints the time from process start to the first frame and the peak memory of an idle start,
# offscreen, over several runs, for the display and for a Qt Quick hello window built beside the tests
# (the yardstick). Goals: first frame within 150 ms and within twice the hello window's, peak RSS
# under 60 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/default/src/lumeno-display}
hello=${HELLO:-build/default/tests/hello_window}
runs=${RUNS:-5}
python3 - "$binary" "$hello" "$runs" <<'PY'
import os, re, subprocess, sys, tempfile, time
binary, hello, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def measure(binary):
  frames, peaks = [], []
  for _ in range(runs):
      home = tempfile.mkdtemp(prefix="lumeno-bench-")
      env = dict(os.environ, QT_QPA_PLATFORM="offscreen", BOOT_LOGGER_CAPTURE="1", HOME=home,
                 XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
                 XDG_RUNTIME_DIR=home, LUMENO_DISPLAY_SETTINGS=home + "/none.json")
      started = time.monotonic()
      proc = subprocess.Popen([binary], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
      frame = None
      for line in proc.stdout:
          if "FIRST_FRAME" in line:
              frame = (time.monotonic() - started) * 1000
              break
      time.sleep(1.0)  # idle a moment, then read the peak
      with open(f"/proc/{proc.pid}/status") as status:
          peak = int(re.search(r"VmHWM:\s+(\d+)", status.read()).group(1)) / 1024
      proc.kill(); proc.wait()
      frames.append(frame); peaks.append(peak)
  return frames, peaks

def report(name, frames, peaks):
  ok = [f for f in frames if f is not None]
  print(f"{name}: first frame ms: " + (f"median {sorted(ok)[len(ok)//2]:.1f}, max {max(ok):.1f}" if ok else "never seen")
        + f"; peak RSS MB: median {sorted(peaks)[len(peaks)//2]:.1f}, max {max(peaks):.1f}")
  return sorted(ok)[len(ok)//2] if ok else None

print(f"runs: {runs}, offscreen")
shown = report("display", *measure(binary))
yardstick = report("hello window", *measure(hello))
if shown and yardstick:
  print(f"display / hello window: {shown / yardstick:.2f}x (goals: <= 150 ms, <= 2x)")
PY
