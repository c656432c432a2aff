// Zandrel Tessaly - GPL-3.0-or-later
