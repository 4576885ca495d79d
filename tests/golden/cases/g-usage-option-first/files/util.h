/* Holds two plain words that are not a C declaration. */
old header
