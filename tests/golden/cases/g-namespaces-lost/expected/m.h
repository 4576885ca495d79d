#ifndef M_H
#define M_H

namespace a {

extern int fa(void);
}

#endif
