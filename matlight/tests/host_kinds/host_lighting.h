/* The host's own lighting step, in C: it colours through matlight. */
#ifndef HOST_LIGHTING_H
#define HOST_LIGHTING_H

#ifdef __cplusplus
extern "C" {
#endif

/* Colours a fresh vertex and a done one; 0 where matlight wrote what it must, else 1. */
int hostColoursTwoVertices(void);

#ifdef __cplusplus
}
#endif

#endif
