// Dispersion calculation library.
