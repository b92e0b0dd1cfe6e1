#!/usr/bin/python3
# The floor under the window's start-up: a bare WebKitGTK window, set up as the program's (an
# ephemeral context, no GL compositing, the page loading while the window is built), whose page
# is nothing but one inline script posting one message. From the window being mapped to that
# message is what WebKit itself takes on this machine before any page of ours can call the host;
# set beside "mapped to answered" of bench/desktop_start.sh.
#
# Usage: xvfb-run -a dbus-run-session -- bench/webkit_floor.py [runs]   (default 9)
# Needs Debian's python3-gi and gir1.2-webkit2-4.1.
import statistics
import subprocess
import sys
import time

ONE_RUN = r"""
import time
started = time.monotonic()
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2

Gtk.init(None)
moments = {}
content = WebKit2.UserContentManager()
content.register_script_message_handler("floor")

def answered(*_):
    moments["message"] = time.monotonic()
    GLib.idle_add(Gtk.main_quit)

content.connect("script-message-received::floor", answered)
view = WebKit2.WebView(web_context=WebKit2.WebContext.new_ephemeral(), user_content_manager=content)
view.get_settings().set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)
view.load_html("<!doctype html><script>webkit.messageHandlers.floor.postMessage(1)</script>", "about:blank")
window = Gtk.Window()
window.set_default_size(1200, 800)
window.add(view)
window.connect("map-event", lambda *_: moments.setdefault("mapped", time.monotonic()))
window.show_all()
GLib.timeout_add_seconds(60, Gtk.main_quit)
Gtk.main()
print((moments["mapped"] - started) * 1000, (moments["message"] - started) * 1000)
"""

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9
mapped, message, after_map = [], [], []
subprocess.run([sys.executable, "-c", ONE_RUN], capture_output=True)  # warms the file cache
for _ in range(runs):
    out = subprocess.run([sys.executable, "-c", ONE_RUN], capture_output=True, text=True, check=True).stdout.split()
    mapped.append(float(out[0]))
    message.append(float(out[1]))
    after_map.append(float(out[1]) - float(out[0]))
print(f"Bare WebKitGTK window under Xvfb, milliseconds from process start, median of {runs} runs")
print(f"mapped                    {statistics.median(mapped):8.0f}")
print(f"first message             {statistics.median(message):8.0f}")
print(f"mapped to first message   {statistics.median(after_map):8.0f}")
print("every run, mapped to first message: " + ", ".join(f"{value:.0f}" for value in after_map))
