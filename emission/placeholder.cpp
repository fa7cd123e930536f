// Emission calculation library.
