#!/usr/bin/python3
# Zandrel Tessaly - GPL-3.0-or-later
#
# A small GTK window that lends its text to whoever reads the
# accessibility bus: a title and a text from the command line.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

title, text = sys.argv[1], sys.argv[2]
window = Gtk.Window(title=title)
view = Gtk.TextView()
view.set_wrap_mode(Gtk.WrapMode.WORD)
view.get_buffer().set_text(text)
window.add(view)
window.set_default_size(520, 220)
window.move(40, 300)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
