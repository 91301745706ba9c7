# The model side of basis/: libraries that stand on the language (lang_core)
# or the diagram geometry, declared here, after lang and diagrams, by the
# top-level CMakeLists.txt.  Paths are relative to the source root.
# The variable graph: systems, domains, spaces, variables and arguments, their
# equations, and their projectors (the projected layer and the items call one
# another).
corvanta_library(basis_variables DIR basis/variables basis/projection
                 DEPS lang_core basis_parameters basis_tasks basis_names basis_actions basis_base
                 TEST_DEPS corvanta_allocation_counter)
# Lookup tables and the pieces of the model text.
corvanta_library(basis_data DIR basis/data
                 DEPS basis_environments lang_core diagrams_geometric basis_names basis_xml basis_base)
# The result system; for now only the task mode that the project's run
# settings keep.
corvanta_library(basis_results DIR basis/results DEPS basis_base)
