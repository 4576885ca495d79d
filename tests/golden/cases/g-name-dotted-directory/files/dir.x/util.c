/* The guard DIR_H comes from dir.x, the leftmost component with a dot; the header is still util.h. */
EXPORT int x;
