#ifndef GEO_H
#define GEO_H

// geo.h - shapes
namespace geo {

extern int area(int w, int h);
namespace detail {

 struct pt {
    int x;
};
}
}
namespace a {
namespace b {

 inline int sq(int v) { return v * v; }
}
}
inline namespace v1 {

extern int ver(void);
}
namespace old {

extern int legacy(void);
}

#endif
