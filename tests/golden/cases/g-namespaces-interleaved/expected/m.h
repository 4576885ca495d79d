#ifndef M_H
#define M_H

namespace a {

extern int fa(void);
}

extern int outside(void);
namespace b {

extern int fb(void);
}
namespace a {

extern int fa2(void);

extern int fa3(void);
}

extern int hidden(void);
extern "C" {

extern int c_api(void);
}
extern "C++" {

extern int cpp_api(void);
}

#endif
